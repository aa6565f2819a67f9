#include "app/frm_menu.h"

namespace app {

frmMenu::frmMenu()
    : items_{{
          {"位置情報取得", false},  // mSave: setup mode only
          {"-", false},             // sepxx: never shown
          {"解散!", true},          // mban
          {"-", true},              // sepo
          {"集合!", true},          // mgo
          {"-", true},              // sepx
          {"バージョン情報", true}, // mver
          {"-", true},              // sep001
          {"終了", true},           // mend
      }} {}

}  // namespace app

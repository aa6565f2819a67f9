#include "app/frm_version.h"

#include <string>

#include "model/bone_catalogue.h"
#include "version_texts.h"

namespace app {

toolkit::DialogLayout VersionDialogLayout() {
  toolkit::DialogLayout dialog;
  dialog.caption = "バージョン情報";
  dialog.clientWidth = 3945;
  dialog.clientHeight = 1125;
  dialog.icon = {180, 210, 480, 480};  // the program's icon
  dialog.labels = {
      // the title
      {{735, 195, 2400, 285}, std::string(model::IniName()), {"ＭＳ Ｐ明朝", 11.25, true, true}},
      // the version
      {{1515, 525, 1515, 285}, "Version " OSSIO_VERSION, {"Times New Roman", 9.75, true, false}},
      // the maker's notice, in the dialog's default font
      {{780, 930, 2775, 225}, OSSIO_NOTICE, {}},
  };
  // The separator: three lines running past both edges.
  dialog.lines = {
      {-135, 870, 10330, 870, 0xFFFFFF, 1},
      {-45, 885, 10330, 885, std::nullopt, 2},
      {-60, 870, 10330, 870, 0xFFFFFF, 1},
  };
  dialog.okButton = {3075, 120, 795, 345};
  dialog.okCaption = "OK";
  return dialog;
}

}  // namespace app

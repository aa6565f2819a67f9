#pragma once
// frmMenu: the hidden form that owns the pop-up menu mpop.

#include <array>
#include <cstddef>

#include "toolkit/toolkit.h"

namespace app {

// The items of mpop in display order.
enum class MenuItemId : std::size_t { mSave, sepxx, mban, sepo, mgo, sepx, mver, sep001, mend };

class frmMenu {
 public:
  frmMenu();

  // The menu as the toolkit shows it; captions of "-" are separators.
  const std::array<toolkit::MenuItem, 9>& mpop() const { return items_; }
  void SetVisible(MenuItemId item, bool visible) {
    items_[static_cast<std::size_t>(item)].visible = visible;
  }

 private:
  std::array<toolkit::MenuItem, 9> items_;
};

}  // namespace app

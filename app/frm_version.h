#pragma once
// frm_Version: the fixed version dialog.

#include "toolkit/toolkit.h"

namespace app {

// The dialog's design: caption, controls and their places in twips, for this character.
toolkit::DialogLayout VersionDialogLayout();

}  // namespace app

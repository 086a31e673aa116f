#pragma once
// Opening the options dialog: every setting copied into its control, in one
// fixed order, with the few opening defaults. A step that fails is skipped
// and the next one runs. Message boxes of the opening (a withdrawn quote
// service, a pager identifier with dashes) come before the window is shown.
class frmOptions;

void LoadOptions(frmOptions& form);

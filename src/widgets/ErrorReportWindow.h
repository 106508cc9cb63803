#pragma once

// Installs the window the standard error report appears in: the program's own message box with the
// error's text, caption "خطا" and the single button "متوجه شدم".
void InstallErrorReportWindow();

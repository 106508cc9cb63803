#pragma once

// Installs the window the standard error report appears in.
void InstallErrorReportWindow();

#pragma once

#include "widgets/kvFramelessDialog.h"

// Shown once over the sign-in after a new database was made: how the first user signs in.
class TfrmWellcome : public TkvFramelessDialog
{
    Q_OBJECT
public:
    explicit TfrmWellcome(QWidget *parent = nullptr);
};

#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class TDM;

// A program folder of its own for one test: folders and database live in a temporary directory
// that disappears with the object. Creates the data module when the process has none yet.
class TestProgramFolder
{
public:
    TestProgramFolder();
    ~TestProgramFolder();

    QString path() const;
    QString databaseFile() const;

    // Runs the start-up steps (folders, database, connection) and throws DbError on failure.
    void connect();

private:
    QTemporaryDir m_dir;
};

// Collects what the standard error report was asked to show, instead of a window.
class ErrorReportRecorder
{
public:
    ErrorReportRecorder();
    ~ErrorReportRecorder();
    QStringList texts;
};

// Every command of r20 that connects, with the right and a wrong password and role password:
// neither password, right or wrong, shows in its output, its messages or any file it writes
// (CSV, the PDF's text, the workbook's sheets).

#include "demo_program.h"

#include "tests/support/pdf_text.h"

#include <QSettings>

using namespace testsupport;

namespace {

// Every text an output folder holds: files as they are, PDFs as read back, workbooks unpacked.
QString writtenText(const QString &folder)
{
    QString text;
    for (const auto &[name, bytes] : files(folder)) {
        const QString path = folder + u'/' + name;
        if (name.endsWith(u".pdf")) {
            text += testsupport::pdfText(path);
        } else if (name.endsWith(u".xlsx")) {
            QProcess unzip;
            unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path});
            unzip.waitForFinished(30000);
            text += QString::fromUtf8(unzip.readAllStandardOutput());
        } else {
            text += QString::fromUtf8(bytes);
        }
    }
    return text;
}

} // namespace

using Secrets = DemoExport;

TEST_F(Secrets, NoPasswordRightOrWrongLeavesAnyCommand)
{
    const QString connection = dir_->filePath("demo/connection.txt");
    const QString text = QString::fromUtf8(contents(connection));
    const QString password = text.section(QStringLiteral("PASSWORD="), 1).section(u'\r', 0, 0);
    const QString rolePassword = QSettings(dir_->filePath("r20.ini"), QSettings::IniFormat)
                                     .value(QStringLiteral("Session/RolePassword"))
                                     .toString();
    ASSERT_GE(password.size(), 8);
    ASSERT_EQ(rolePassword.size(), 29);
    const QString wrongPassword = QStringLiteral("Wr0ng") + password;
    const QString wrongRole =
        (rolePassword.startsWith(u'Z') ? QStringLiteral("Y") : QStringLiteral("Z")) +
        rolePassword.mid(1);
    QTemporaryDir work;
    const QString wrongConnection = work.filePath("wrong.txt");
    writeFile(wrongConnection, QString(text).replace(password, wrongPassword).toUtf8());

    const struct {
        const char *name;
        QStringList args; // $C the connection file, $O the output folder
    } commands[] = {
        {"sql", {"sql", "--connection-file", "$C", "SELECT * FROM TULMO.EMPRESAS_PERMITIDAS"}},
        {"export",
         {"export", "--connection-file", "$C", "--production", "2025-02-20,2025-02-24", "--csv", "$O",
          "--pdf", "$O/r20.pdf", "--xlsx", "$O/r20.xlsx"}},
        {"preview",
         {"preview", "--connection-file", "$C", "--production", "2025-02-24", "--auto-close", "200"}},
    };
    const struct {
        const char *name;
        QString connection;
        QString rolePassword; // in R20_ROLE_PASSWORD; empty: the settings file's
        const char *error;    // "" when the command succeeds
    } variants[] = {
        {"right", connection, {}, ""},
        {"wrong password", wrongConnection, {}, "ORA-01017"},
        {"wrong role password", connection, wrongRole, "ORA-01979"},
    };
    for (const auto &command : commands) {
        for (const auto &variant : variants) {
            SCOPED_TRACE(testing::Message() << command.name << ", " << variant.name);
            const QString out = work.filePath(QStringLiteral("%1 %2").arg(command.name, variant.name));
            QDir().mkpath(out);
            QStringList args;
            for (const QString &a : command.args)
                args << QString(a).replace("$C", variant.connection).replace("$O", out);
            QProcess p;
            QProcessEnvironment env = environment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            if (!variant.rolePassword.isEmpty())
                env.insert(QStringLiteral("R20_ROLE_PASSWORD"), variant.rolePassword);
            p.setProcessEnvironment(env);
            p.start(kProgram, args);
            ASSERT_TRUE(p.waitForFinished(120000));
            const QString printed =
                QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
            // sql never enables the role, so the role password does not matter there.
            const bool roleUnused = QString(command.name) == u"sql" && !variant.rolePassword.isEmpty();
            if (*variant.error == 0 || roleUnused) {
                EXPECT_EQ(p.exitCode(), cli::kOk) << printed.toStdString();
            } else {
                EXPECT_EQ(p.exitCode(), cli::kFailed);
                EXPECT_TRUE(printed.contains(QLatin1String(variant.error))) << printed.toStdString();
            }
            const QString written = writtenText(out);
            if (QString(command.name) == u"export" && *variant.error == 0) {
                EXPECT_TRUE(written.contains(QStringLiteral("PICANHA")));
            }
            for (const QString &secret : {password, rolePassword, wrongPassword, wrongRole}) {
                EXPECT_FALSE(printed.contains(secret)) << printed.toStdString();
                EXPECT_FALSE(written.contains(secret));
            }
        }
    }
}

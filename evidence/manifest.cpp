#include "evidence/manifest.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace evidence {

namespace {

QString sha256(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

} // namespace

reporting::PdfAttachment manifestOf(const std::vector<reporting::PdfAttachment> &files)
{
    QJsonArray list;
    for (const reporting::PdfAttachment &f : files)
        list.append(QJsonObject{{"nome", f.name},
                                {"tipo", QString::fromLatin1(f.mimeType)},
                                {"bytes", double(f.data.size())},
                                {"sha256", sha256(f.data)}});
    const QJsonObject manifest{{"algoritmo", QStringLiteral("SHA-256")}, {"arquivos", list}};
    return {kManifestName, "application/json", "Supplement",
            QStringLiteral("Resumo SHA-256 de cada arquivo anexado"),
            QJsonDocument(manifest).toJson(QJsonDocument::Indented)};
}

ManifestCheck checkManifest(const QByteArray &manifest, const std::map<QString, QByteArray> &files)
{
    ManifestCheck check;
    const QJsonDocument doc = QJsonDocument::fromJson(manifest);
    const QJsonValue list = doc.object().value("arquivos");
    if (!doc.isObject() || !list.isArray())
        return check;
    check.readable = true;
    QStringList listed;
    for (const QJsonValue &entry : list.toArray()) {
        const QString name = entry.toObject().value("nome").toString();
        const QString digest = entry.toObject().value("sha256").toString();
        if (name.isEmpty() || digest.isEmpty()) {
            check.readable = false;
            continue;
        }
        listed << name;
        const auto it = files.find(name);
        if (it == files.end())
            check.missing << name;
        else if (sha256(it->second) == digest.toLower())
            check.matching << name;
        else
            check.differing << name;
    }
    for (const auto &[name, bytes] : files)
        if (name != kManifestName && !listed.contains(name))
            check.unlisted << name;
    return check;
}

} // namespace evidence

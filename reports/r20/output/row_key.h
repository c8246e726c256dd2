#pragma once
// What a printed row of the R20 report stands for, carried by the row's texts as their page-item
// key so that the preview can hand it back to the window, which traces it (a drill-down): an
// entries row's traceability code, slaughter date and certificate; an outputs row's order,
// product and destination.
//
//   r20::RowKey k = r20::RowKey::entry("011234301126", {2026, 11, 30}, "CERT-1");
//   r20::rowKeyOf(r20::keyText(k));   // k again; none for a key of another report

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

namespace r20 {

struct RowKey {
    enum class Kind { Entry, Output };
    Kind kind = Kind::Entry;
    // An entries row.
    QString code;
    QDate slaughterDay;
    QString certificate;
    // An outputs row.
    std::int64_t order = 0;
    std::int64_t product = 0;
    QString destination;

    static RowKey entry(QString code, QDate slaughterDay, QString certificate);
    static RowKey output(std::int64_t order, std::int64_t product, QString destination);
    friend bool operator==(const RowKey &, const RowKey &) = default;
};

QString keyText(const RowKey &key);
std::optional<RowKey> rowKeyOf(const QString &text);

} // namespace r20

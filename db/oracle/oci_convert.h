#pragma once
// Conversions between the access layer's values and OCI's external types: the bind buffer
// of one parameter, the 7-byte DATE, and how a described column is defined and delivered.
// No OCI call here, so all of it is testable without an Oracle client.

#include "db/oracle/oci_api.h"
#include "db/type_mapping.h"
#include "db/value.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace db::oracle {

// One parameter's values in OCI form, one element per execution of the statement.
struct BindBuffer {
    oci::ub2 type = oci::SQLT_CHR;
    oci::sb8 elementSize = 1;
    QByteArray data;                  // elements of elementSize bytes, one per row
    std::vector<oci::sb2> indicators; // -1: null
    std::vector<oci::ub4> lengths;    // bytes used in each element
};

// Builds the buffer of parameter `name` from its value in each row: integers (and booleans,
// 1/0) as 8-byte integers, floats and currency as doubles, dates as 7-byte DATEs, text as
// UTF-8, bytes as LONG RAW. Integers and floats in one batch bind as doubles; any other mix
// of kinds is refused with db::Error. Null, empty text and empty bytes bind as null, which
// is how Oracle stores them.
BindBuffer makeBindBuffer(const QString &name, const std::vector<const Value *> &values);

// The 7-byte DATE: century+100, year+100, month, day, hour+1, minute+1, second+1.
// Encoding rounds to whole seconds; both throw db::Error outside years 1 to 9999.
std::array<oci::ub1, 7> encodeDate(DateTime value);
DateTime decodeDate(const oci::ub1 *bytes);

// How one select-list column is defined and what it is delivered as.
struct ColumnPlan {
    ColumnDescription description; // what db::mapType decides from
    FieldType fieldType = FieldType::String;
    oci::ub2 defineType = oci::SQLT_CHR;
    oci::sb8 elementSize = 1; // bytes per row in the define buffer
    bool lob = false;         // read through a LOB locator
};

// From the column's describe attributes (OCI_ATTR_DATA_TYPE, _DATA_SIZE, _PRECISION,
// _SCALE). Throws db::Error for a type the module does not read (LONG, objects, intervals).
ColumnPlan planColumn(const QString &name, oci::ub2 dataType, oci::ub2 dataSize, int precision,
                      int scale);

} // namespace db::oracle

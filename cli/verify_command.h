#pragma once
// r20 verify FILE.pdf [--ca FILE] [--connection-file FILE]: what a PDF of the report is as
// evidence. Whether it is signed, by whom and when, whether the signature covers the whole file
// and still matches it (and, with --ca, whether the signer's certificate chains to those
// authorities; "certificado não verificado" otherwise); whether the files it carries match its
// manifest; and, with --connection-file, the request it carries run again on the database and
// its rows compared with those inside. Exit 0 when everything checked holds, 1 when something
// does not, 2 for bad input (not a PDF it can read, a malformed command line).

#include "cli/commands.h"

namespace cli {

Command verifyCommand();

} // namespace cli

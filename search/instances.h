#pragma once
// The module's one instance of each search dialog, alive from load to LibExit.

namespace search {

class TF_PesquisaGlobal7;
class TF_PesquisaGlobal7Report;

extern TF_PesquisaGlobal7 *F_PesquisaGlobal7;
extern TF_PesquisaGlobal7Report *F_PesquisaGlobal7Report;

} // namespace search

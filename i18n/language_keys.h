// The language file's scrambling keys. Like the card message's key they only keep the texts
// from standing readable in the file (they are no secret): a file can be read only with the
// keys that wrote it, so these values never change.
#pragma once

#include <string_view>

namespace i18n {

// Scramble the entries' source texts (A) and translations (B) unless a file brings its own.
inline constexpr std::string_view kDefaultKeyA =
    R"key(i>*ixxs@nWnY=*pN;{iQJN4A|BM8uGh18o^5qk|Fowl*VvAG,>SZm})key";
inline constexpr std::string_view kDefaultKeyB =
    R"key(r](uMJeefoQ8_%RiNP8XHP#'y^Qge|fx/qV]5R6HX(!&5O!<)$4)key";
// Scramble a file's own keys A (C) and B (D) inside the file.
inline constexpr std::string_view kKeyC = R"key(6|T){k2w^NT`b>;#iNrq:ELRYv-@9no#z#(^1CUL7bw)key";
inline constexpr std::string_view kKeyD =
    R"key(=HHm-:M^#ZZ_J34KL&<x?bTcZx1.mo8#]Uq;leB^gVVtvS*_D!>T.-@T|EmiewG%Y,d~!_=!oUaf/yxC!AC-b)key";

static_assert(kDefaultKeyA.size() == 54 && kDefaultKeyB.size() == 51);
static_assert(kKeyC.size() == 43 && kKeyD.size() == 85);

}  // namespace i18n

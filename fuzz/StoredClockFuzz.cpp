// The daily-reward clock's stored texts ("sysString", "differnce"): any text parses or is
// refused without overflow, and what the game writes reads back the same.
#include <string>

#include "fuzz/FuzzFiles.h"
#include "game/state/DateTimeCode.h"
#include "game/state/TimeSpanText.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace mc;
  std::string_view text = fuzz::AsText(data, size);
  if (auto span = ParseTimeSpan(text)) {
    auto back = ParseTimeSpan(FormatTimeSpan(*span));
    if (!back || back->ticks != span->ticks) fuzz::Finding("a time span changed through its text");
    (void)(*span + *span);
    (void)(*span - TimeSpan{-span->ticks});
  }
  if (auto code = ParseDateTimeCode(text)) {
    auto time = DecodeTime(*code);
    if (!time) fuzz::Finding("a parsed code does not decode");
    auto again = ParseDateTimeCode(DateTimeCodeText(EncodeLocalTime(*time)));
    if (!again) fuzz::Finding("the code of a decoded time does not parse");
  }
  return 0;
}

// Each note goes to the page's list (Module.trooperNotes) and its console ("page: ...").
#include "engine/PageReport.h"

#include <emscripten.h>

#include <string>

namespace engine::PageReport {

void Note(std::string_view what) {
  const std::string text(what);
  MAIN_THREAD_EM_ASM(
      {
        var text = UTF8ToString($0);
        (Module.trooperNotes = Module.trooperNotes || []).push(text);
        console.log('page: ' + text);
      },
      text.c_str());
}

}  // namespace engine::PageReport

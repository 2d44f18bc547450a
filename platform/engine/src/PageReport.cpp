#include "engine/PageReport.h"

namespace engine::PageReport {

// No page hosts a desktop build.
void Note(std::string_view) {}

}  // namespace engine::PageReport

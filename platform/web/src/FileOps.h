// Tells the test hook (SetFileOpHook) of a download's file operation.
#pragma once

#include <string>

#include "web/WebRequest.h"

namespace web {

void ReportFileOp(FileOp op, const std::string& path);

}  // namespace web

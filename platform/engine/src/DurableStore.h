// Where written files need one more step to last: the browser keeps the data folder in
// memory and copies it to IndexedDB on request. Natively nothing is left to do.
#pragma once

#include <string>

namespace engine::DurableStore {

// A whole file was written (any thread).
void AfterWrite(const std::string& path);

}  // namespace engine::DurableStore

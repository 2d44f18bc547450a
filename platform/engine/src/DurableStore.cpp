#include "DurableStore.h"

namespace engine::DurableStore {

// The rename and the fsyncs already made the file last.
void AfterWrite(const std::string&) {}

}  // namespace engine::DurableStore

// Whether load-time registration succeeded; a module that failed refuses ModuleEntry.
#pragma once

namespace heddle {

void MarkModuleLoadFailed();
bool ModuleLoadFailed();

}  // namespace heddle

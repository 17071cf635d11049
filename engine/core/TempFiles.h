#pragma once
// Files written through a temporary name and a rename. Each process writes its own temporary
// ("settings.json.tmp4711"), so two writers never share one; a temporary left by a process that
// was killed mid-write is removed by the next run that looks in the folder.
#include <filesystem>

namespace mc {

// `file` with ".tmp" and this process's id appended.
std::filesystem::path TempPathFor(const std::filesystem::path& file);

// Removes the temporaries in `folder` ("NAME.tmpPID") whose process is gone, or that are older
// than a day (the id may have been reused). Never this process's own. The number removed.
int RemoveStaleTempFiles(const std::filesystem::path& folder);

}  // namespace mc

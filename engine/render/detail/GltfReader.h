#pragma once
// Reads glTF 2.0 (binary .glb or JSON .gltf) into a ModelAsset; a bad file throws ModelError.
// The images it shares with other models are read from `folder` (none: it may name none).
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/render/ModelAsset.h"

namespace mc::detail {

ModelAsset ReadGltf(const std::uint8_t* data, std::size_t size, const std::string& name,
                    const std::filesystem::path& folder = {});
ModelAsset ReadGltfFile(const std::filesystem::path& file);

}  // namespace mc::detail

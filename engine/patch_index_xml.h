#pragma once
// The element and attribute names of a patch index, shared by the installer, which reads
// it, and quarnel-pack, which writes it: Root / Patches (TotalSize) / AddedFiles,
// DeletedFiles, PatchFiles, each holding Patch elements.
namespace patch_index_xml {

inline constexpr char kRoot[] = "Root";
inline constexpr char kPatches[] = "Patches";
inline constexpr char kTotalSize[] = "TotalSize";

inline constexpr char kAddedFiles[] = "AddedFiles";
inline constexpr char kDeletedFiles[] = "DeletedFiles";
inline constexpr char kPatchFiles[] = "PatchFiles";
inline constexpr char kPatch[] = "Patch";

inline constexpr char kSrcFile[] = "SrcFile";
// Patched entries only.
inline constexpr char kPatchFile[] = "PatchFile";
inline constexpr char kSrcSize[] = "SrcSize";
inline constexpr char kSrcCrc[] = "SrcCrc";
inline constexpr char kDestSize[] = "DestSize";
inline constexpr char kDestCrc[] = "DestCrc";

}  // namespace patch_index_xml

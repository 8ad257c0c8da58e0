#pragma once
// The element and attribute names of the launcher manifest index.xml, shared by the
// installer, which reads it, and quarnel-pack, which records its packages in it:
// root / launcher, client, each holding patch elements.
namespace launcher_manifest_xml {

inline constexpr char kRoot[] = "root";
inline constexpr char kLauncher[] = "launcher";
inline constexpr char kClient[] = "client";
inline constexpr char kPatch[] = "patch";

inline constexpr char kSrcVersion[] = "srcVersion";
inline constexpr char kDestVersion[] = "destVersion";
// Client patches only: the package's length and CRC-32.
inline constexpr char kSize[] = "Size";
inline constexpr char kCrc[] = "Crc";

}  // namespace launcher_manifest_xml

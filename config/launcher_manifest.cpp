/*
 * Reads the launcher manifest into the process-wide LauncherManifest: under root, each launcher
 * patch keeps its two versions, and each client patch also keeps its package size and CRC.
 * LoadManifest clears both lists before reading, so they hold only what the latest load found, and
 * FindClientPatch then looks up the client patch to install by the current version. Entries
 * missing either version are left out.
 */
#include "config/launcher_manifest.h"

#include <pugixml.hpp>

#include "config/launcher_manifest_xml.h"
#include "config/xml_attributes.h"
#include "engine/file_utils.h"
#include "platform/path.h"
#include "platform/text_encoding.h"

namespace xml = launcher_manifest_xml;

namespace {

// A version that is not valid UTF-8 reads as missing, so its patch is skipped rather
// than kept under a mangled name.
std::wstring VersionAttribute(const pugi::xml_node& patch, const char* name) {
  return platform::FromUtf8(patch.attribute(name).value()).value_or(std::wstring());
}

PatchInfo ReadVersions(const pugi::xml_node& patch) {
  PatchInfo info;
  info.srcVersion = VersionAttribute(patch, xml::kSrcVersion);
  info.destVersion = VersionAttribute(patch, xml::kDestVersion);
  return info;
}

bool HasVersions(const PatchInfo& info) {
  return !info.srcVersion.empty() && !info.destVersion.empty();
}

void ReadLauncherPatches(const pugi::xml_node& launcher, std::vector<PatchInfo>& patches) {
  for (const pugi::xml_node& patch : launcher.children(xml::kPatch)) {
    PatchInfo info = ReadVersions(patch);
    if (HasVersions(info)) patches.push_back(std::move(info));
  }
}

void ReadClientPatches(const pugi::xml_node& client, std::vector<PatchInfo>& patches) {
  for (const pugi::xml_node& patch : client.children(xml::kPatch)) {
    PatchInfo info = ReadVersions(patch);
    info.Size = AttributeNumber(patch, xml::kSize);
    info.Crc = AttributeNumber(patch, xml::kCrc);
    if (HasVersions(info)) patches.push_back(std::move(info));
  }
}

}  // namespace

LauncherManifest& LauncherManifest::Instance() {
  static LauncherManifest manifest;
  return manifest;
}

bool LoadManifest(const std::wstring& path) {
  LauncherManifest& manifest = LauncherManifest::Instance();
  manifest.launcherPatches.clear();
  manifest.clientPatches.clear();

  // A folder is no manifest, whatever the C library lets one open.
  if (IsFolder(path)) return false;
  pugi::xml_document document;
  // A missing, unreadable or malformed file fails here with both lists empty.
  if (!document.load_file(platform::ToFsPath(path).c_str())) return false;
  const pugi::xml_node root = document.child(xml::kRoot);
  if (!root) return false;
  const pugi::xml_node launcher = root.child(xml::kLauncher);
  if (!launcher) return false;
  ReadLauncherPatches(launcher, manifest.launcherPatches);
  const pugi::xml_node client = root.child(xml::kClient);
  // Without a client element the load fails, even though the launcher patches read above stay in
  // their list.
  if (!client) return false;
  ReadClientPatches(client, manifest.clientPatches);
  return true;
}

PatchInfo FindClientPatch(const std::wstring& version) {
  for (const PatchInfo& patch : LauncherManifest::Instance().clientPatches) {
    // The first entry with this source version wins, and no match gives an empty PatchInfo; an
    // empty version never matches, since every stored entry has one.
    if (patch.srcVersion == version) return patch;
  }
  return PatchInfo();
}

/*
 * Prepares a launcher manifest that records a client patch next to the real file, and replaces the
 * real file only in Commit. The constructor loads the manifest, or creates a bare one with a
 * declaration and root. It makes sure the launcher and client elements exist, finds or appends the
 * patch entry for the version pair, sets its size and CRC, and writes the document to the pending
 * path. The destructor deletes the pending file unless Commit succeeded, so a build that fails
 * leaves the manifest as it was.
 */
#include "manifest_update.h"

#include <cstdio>
#include <filesystem>
#include <pugixml.hpp>
#include <system_error>

#include "config/launcher_manifest_xml.h"
#include "pack_error.h"
#include "platform/path.h"
#include "platform/text_encoding.h"
#include "xml_output.h"

namespace xml = launcher_manifest_xml;

namespace {

// The declaration, comments, processing instructions and doctype are parsed too, so saving the
// document keeps them.
constexpr unsigned kKeepEverything = pugi::parse_default | pugi::parse_declaration |
                                     pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;

pugi::xml_document LoadOrCreate(const std::string& path) {
  pugi::xml_document document;
  std::error_code error;
  // A missing file is not an error: it gives a new manifest holding only a declaration and the
  // root.
  if (!std::filesystem::exists(path, error)) {
    AppendXmlDeclaration(document);
    document.append_child(xml::kRoot);
    return document;
  }
  const pugi::xml_parse_result result = document.load_file(path.c_str(), kKeepEverything);
  if (!result) throw PackError("\"" + path + "\" cannot be read as XML: " + result.description());
  if (!document.child(xml::kRoot)) {
    throw PackError("\"" + path + "\" has no root element: it is not a launcher manifest");
  }
  return document;
}

pugi::xml_node ChildOrAppended(pugi::xml_node parent, const char* name) {
  pugi::xml_node child = parent.child(name);
  return child ? child : parent.append_child(name);
}

}  // namespace

ManifestUpdate::ManifestUpdate(const std::wstring& manifestPath, const PatchInfo& patch)
    : manifestPath_(platform::NativePath(manifestPath)),
      pendingPath_(manifestPath_ + ".quarnel-pack-new") {
  pugi::xml_document document = LoadOrCreate(manifestPath_);
  pugi::xml_node root = document.child(xml::kRoot);
  ChildOrAppended(root, xml::kLauncher);  // the installer refuses a manifest without it
  pugi::xml_node client = ChildOrAppended(root, xml::kClient);

  const std::string from = platform::ToUtf8(patch.srcVersion);
  const std::string to = platform::ToUtf8(patch.destVersion);
  pugi::xml_node entry;
  // Entries for other source versions are skipped. An entry from the same source to another
  // destination adds a warning and the scan goes on. The first entry matching both versions is
  // reused. Packing 1.0 to 1.2 over an entry for 1.0 to 1.1 warns and then appends a new entry
  // after the old one.
  for (pugi::xml_node candidate : client.children(xml::kPatch)) {
    if (from != candidate.attribute(xml::kSrcVersion).value()) continue;
    if (to == candidate.attribute(xml::kDestVersion).value()) {
      entry = candidate;
      break;
    }
    warnings_.push_back(L"index.xml lists an earlier client patch from " + patch.srcVersion +
                        L" to " +
                        platform::FromUtf8Lossy(candidate.attribute(xml::kDestVersion).value()) +
                        L"; the installer takes the first one from a version");
  }
  if (!entry) {
    entry = client.append_child(xml::kPatch);
    entry.append_attribute(xml::kSrcVersion).set_value(from.c_str());
    entry.append_attribute(xml::kDestVersion).set_value(to.c_str());
  }
  // Size and CRC attributes are added only when absent, so existing ones keep their place; both
  // values are then overwritten.
  for (const char* name : {xml::kSize, xml::kCrc}) {
    if (!entry.attribute(name)) entry.append_attribute(name);
  }
  entry.attribute(xml::kSize).set_value(patch.Size);
  entry.attribute(xml::kCrc).set_value(patch.Crc);

  // A failed save may leave a partial file, so it is deleted before throwing.
  if (!SaveXml(document, pendingPath_)) {
    std::remove(pendingPath_.c_str());
    throw PackError("cannot write \"" + pendingPath_ + "\"");
  }
}

ManifestUpdate::~ManifestUpdate() {
  if (!committed_) std::remove(pendingPath_.c_str());
}

void ManifestUpdate::Commit() {
  std::error_code error;
  // rename replaces an existing manifest in one step; committed_ is set only after it succeeds, so
  // the destructor still removes the pending file if rename fails.
  std::filesystem::rename(pendingPath_, manifestPath_, error);
  if (error) throw PackError("cannot replace \"" + manifestPath_ + "\": " + error.message());
  committed_ = true;
}

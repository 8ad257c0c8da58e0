/*
 * Turns a PackageIndex into the XML file the installer reads. A root element holds one patches
 * element, which carries the total size and three lists: added files, deleted files, and patched
 * files with their delta path and both sizes and CRCs. Paths are converted to UTF-8 as given, and
 * patched files keep the order of the vector, so the stager's ordering reaches the installer.
 */
#include "package_index_writer.h"

#include <pugixml.hpp>

#include "engine/patch_index_xml.h"
#include "pack_error.h"
#include "platform/path.h"
#include "platform/text_encoding.h"
#include "xml_output.h"

namespace xml = patch_index_xml;

namespace {

void SetAttribute(pugi::xml_node node, const char* name, const std::wstring& value) {
  node.append_attribute(name).set_value(platform::ToUtf8(value).c_str());
}

void AppendFileList(pugi::xml_node patches, const char* listName,
                    const std::vector<std::wstring>& paths) {
  // Each path becomes its own patch element carrying only a source-file attribute, the same
  // element name the patch-file list uses.
  pugi::xml_node list = patches.append_child(listName);
  for (const std::wstring& path : paths)
    SetAttribute(list.append_child(xml::kPatch), xml::kSrcFile, path);
}

}  // namespace

void WritePackageIndex(const PackageIndex& index, const std::wstring& path) {
  pugi::xml_document document;
  AppendXmlDeclaration(document);

  pugi::xml_node patches = document.append_child(xml::kRoot).append_child(xml::kPatches);
  // The size, sizes and CRCs are 32-bit values written as decimal attributes.
  patches.append_attribute(xml::kTotalSize).set_value(index.totalSize);
  AppendFileList(patches, xml::kAddedFiles, index.addedFiles);
  AppendFileList(patches, xml::kDeletedFiles, index.deletedFiles);
  pugi::xml_node patchList = patches.append_child(xml::kPatchFiles);
  for (const PatchedFile& file : index.patchFiles) {
    pugi::xml_node patch = patchList.append_child(xml::kPatch);
    SetAttribute(patch, xml::kPatchFile, file.patchFile);
    SetAttribute(patch, xml::kSrcFile, file.srcFile);
    patch.append_attribute(xml::kSrcSize).set_value(file.srcSize);
    patch.append_attribute(xml::kSrcCrc).set_value(file.srcCrc);
    patch.append_attribute(xml::kDestSize).set_value(file.destSize);
    patch.append_attribute(xml::kDestCrc).set_value(file.destCrc);
  }
  if (!SaveXml(document, platform::NativePath(path))) {
    throw PackError("cannot write \"" + platform::NativePath(path) + "\"");
  }
}

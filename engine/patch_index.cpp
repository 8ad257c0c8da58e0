/*
 * Reads a patch package's XML index with pugixml into three entry lists, then filters the patched
 * list and checks every named path. ParsePatchIndex clears the index and requires the root, the
 * patches element and all three list elements. It reads each patch element through ReadEntry. Only
 * then does it move the launcher config and drop the server list, so both see the whole list.
 * AllEntries and EntryCount walk the lists in added, deleted, patched order.
 */
#include "engine/patch_index.h"

#include <algorithm>
#include <pugixml.hpp>

#include "config/xml_attributes.h"
#include "engine/patch_index_xml.h"
#include "platform/path.h"

namespace xml = patch_index_xml;

namespace {

PatchEntry ReadEntry(const pugi::xml_node& patch, EntryKind kind) {
  PatchEntry entry;
  entry.kind = kind;
  // Only patched entries carry a delta and source numbers; added and deleted ones keep the
  // struct's zeros and an empty PatchFile.
  if (kind == EntryKind::Patched) {
    entry.PatchFile = AttributeText(patch, xml::kPatchFile);
    entry.SrcSize = AttributeNumber(patch, xml::kSrcSize);
    entry.SrcCrc = AttributeNumber(patch, xml::kSrcCrc);
    // One number without the other describes no file: the entry is read as without both.
    entry.HasDest = patch.attribute(xml::kDestSize) && patch.attribute(xml::kDestCrc);
    if (entry.HasDest) {
      entry.DestSize = AttributeNumber(patch, xml::kDestSize);
      entry.DestCrc = AttributeNumber(patch, xml::kDestCrc);
    }
  }
  entry.SrcFile = AttributeText(patch, xml::kSrcFile);
  return entry;
}

// False when the list element is missing.
bool ReadList(const pugi::xml_node& patches, const char* listName, EntryKind kind,
              std::vector<PatchEntry>& entries) {
  const pugi::xml_node list = patches.child(listName);
  if (!list) return false;
  // Patch children are read in document order; an empty list element is valid and adds nothing.
  for (pugi::xml_node patch = list.child(xml::kPatch); patch;
       patch = patch.next_sibling(xml::kPatch)) {
    entries.push_back(ReadEntry(patch, kind));
  }
  return true;
}

std::vector<PatchEntry>::iterator FindFirst(std::vector<PatchEntry>& entries,
                                            const std::wstring& srcFile) {
  // Both callers use only the first match, so a second entry with the same path is neither moved
  // nor dropped.
  return std::find_if(entries.begin(), entries.end(),
                      [&](const PatchEntry& entry) { return entry.SrcFile == srcFile; });
}

void MoveLauncherConfigLast(std::vector<PatchEntry>& entries) {
  const auto found = FindFirst(entries, kLauncherConfigFile);
  // The rotate shifts the later entries forward and puts the match last, keeping their order: [A,
  // cfg, B, C] becomes [A, B, C, cfg].
  if (found != entries.end()) std::rotate(found, found + 1, entries.end());
}

void DropServerList(std::vector<PatchEntry>& entries) {
  const auto found = FindFirst(entries, kServerListFile);
  if (found != entries.end()) entries.erase(found);
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool StartsWithDrive(const std::wstring& path) {
  // Only an ASCII letter followed by ':' counts as a drive, so "C:x" is refused as well.
  return path.size() >= 2 && path[1] == L':' &&
         ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

bool HasParentComponent(const std::wstring& path) {
  std::size_t start = 0;
  // Each component runs from start to the next separator of either kind; start equal to size still
  // tests the empty last component. For "a\..\b" the component from 2 to 4 equals ".." and answers
  // true, while "a..b" and "..." do not.
  while (start <= path.size()) {
    const auto end =
        std::find_if(path.begin() + static_cast<std::ptrdiff_t>(start), path.end(), IsSeparator);
    const auto stop = static_cast<std::size_t>(end - path.begin());
    if (path.compare(start, stop - start, L"..") == 0) return true;
    start = stop + 1;
  }
  return false;
}

bool AllPathsContained(const PatchIndex& index) {
  const auto contained = [](const PatchEntry& entry) {
    return IsContainedRelativePath(entry.SrcFile) &&
           (entry.kind != EntryKind::Patched || IsContainedRelativePath(entry.PatchFile));
  };
  return AllEntries(index, contained);
}

}  // namespace

bool IsContainedRelativePath(const std::wstring& path) {
  return !path.empty() && !IsSeparator(path.front()) && !StartsWithDrive(path) &&
         !HasParentComponent(path);
}

bool ParsePatchIndex(PatchIndex& index, const std::wstring& path) {
  index.AddedFiles.clear();
  index.DeletedFiles.clear();
  index.PatchFiles.clear();

  pugi::xml_document document;
  if (!document.load_file(platform::ToFsPath(path).c_str())) return false;
  const pugi::xml_node patches = document.child(xml::kRoot).child(xml::kPatches);
  if (!patches) return false;
  index.TotalSize = AttributeNumber(patches, xml::kTotalSize);

  // The lists are read in order, so a missing later list element fails the parse with the earlier
  // lists already filled.
  if (!ReadList(patches, xml::kAddedFiles, EntryKind::Added, index.AddedFiles) ||
      !ReadList(patches, xml::kDeletedFiles, EntryKind::Deleted, index.DeletedFiles) ||
      !ReadList(patches, xml::kPatchFiles, EntryKind::Patched, index.PatchFiles)) {
    return false;
  }
  MoveLauncherConfigLast(index.PatchFiles);
  DropServerList(index.PatchFiles);
  // Containment is checked on the final lists, so the dropped server-list entry is never tested.
  return AllPathsContained(index);
}

bool AllEntries(const PatchIndex& index, const std::function<bool(const PatchEntry&)>& test) {
  for (const std::vector<PatchEntry>* list :
       {&index.AddedFiles, &index.DeletedFiles, &index.PatchFiles}) {
    // The all_of call stops at the first failing entry and the loop at the first failing list, so
    // test is not called on later entries.
    if (!std::all_of(list->begin(), list->end(), test)) return false;
  }
  return true;
}

std::size_t EntryCount(const PatchIndex& index) {
  return index.AddedFiles.size() + index.DeletedFiles.size() + index.PatchFiles.size();
}

/*
 * Builds the game layout on disk and keeps it consistent as tests change it: the constructor
 * writes the two executables, the installer, both configuration files and a sample package. Each
 * setter edits the in-memory text list or settings, then rewrites the whole file they belong to.
 * The package and the manifest are tied together through patch_: WritePackage takes its size and
 * CRC from the bytes and rewrites index.xml. PackagePath is derived from patch_'s versions, so
 * those must be set before the first WritePackage. InstallerProcess answers the layout's
 * executable path and a settable free-space figure while it lives.
 */
#include "support/game_layout.h"

#include <algorithm>

#include "engine/crc32.h"
#include "platform/path.h"
#include "platform/text_encoding.h"

namespace testing_support {

namespace {

// The installer's text keys, each followed after a space by the directives it takes; BracketTexts
// uses only the part before the space as the element name.
const std::vector<std::wstring> kQuarnelKeys = {L"PatchPathError",
                                                L"Error",
                                                L"LauncherXMLNoFind",
                                                L"NotMatch %1%",
                                                L"Caption",
                                                L"TextContent",
                                                L"OKBtn",
                                                L"CancelBtn",
                                                L"Installing_Check %1%/%2%",
                                                L"Installing_Update %1%/%2%",
                                                L"Installing_FileFalid %1%",
                                                L"Installing_PatchErr %1%",
                                                L"Installing_Added",
                                                L"Installing_Deleted",
                                                L"Installing_PatchFile"};

// Each entry is "Key" or "Key directives"; the text is the entry in brackets.
std::vector<std::pair<std::wstring, std::wstring>> BracketTexts(
    const std::vector<std::wstring>& entries, wchar_t open, wchar_t close) {
  std::vector<std::pair<std::wstring, std::wstring>> texts;
  for (const std::wstring& entry : entries) {
    // For "NotMatch %1%" with square brackets this gives key "NotMatch" and text "[NotMatch %1%]";
    // an entry without a space makes find answer npos, so substr keeps the whole entry as the key.
    texts.emplace_back(entry.substr(0, entry.find(L' ')), open + entry + close);
  }
  return texts;
}

// Replaces the four characters that would break element text or a double-quoted attribute value;
// every other character, apostrophes included, is copied unchanged.
std::wstring Escaped(const std::wstring& text) {
  std::wstring escaped;
  for (const wchar_t c : text) {
    switch (c) {
      case L'&':
        escaped += L"&amp;";
        break;
      case L'<':
        escaped += L"&lt;";
        break;
      case L'>':
        escaped += L"&gt;";
        break;
      case L'"':
        escaped += L"&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::wstring Element(const std::wstring& name, const std::wstring& text) {
  return L"<" + name + L">" + Escaped(text) + L"</" + name + L">";
}

std::wstring TextSet(const std::vector<std::pair<std::wstring, std::wstring>>& texts) {
  std::wstring xml = L"  <TextSet>\n";
  // Each pair becomes one line indented four spaces inside a TextSet indented two, e.g. "
  // <Error>[Error]</Error>".
  for (const auto& [key, text] : texts) xml += L"    " + Element(key, text) + L"\n";
  return xml + L"  </TextSet>\n";
}

void WriteXml(const std::wstring& path, const std::wstring& body) {
  // The declaration names utf-8, so the wide text is converted to UTF-8 before it is written.
  WriteFile(path, platform::ToUtf8(L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + body));
}

// Replaces the text of the first entry with that key, or appends a new pair at the end; the order
// of existing keys is kept, so no key is ever added twice.
void SetText(std::vector<std::pair<std::wstring, std::wstring>>& texts, const std::wstring& key,
             const std::wstring& text) {
  const auto found = std::find_if(texts.begin(), texts.end(),
                                  [&](const auto& entry) { return entry.first == key; });
  if (found != texts.end()) {
    found->second = text;
  } else {
    texts.emplace_back(key, text);
  }
}

std::string SamplePackage() {
  std::string bytes(1000, '\0');
  // Byte i is i * 7 + 3 cut to a char (3, 10, 17, ... wrapping past 255), so the package is not
  // all one value and its CRC depends on every position.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  return bytes;
}

std::wstring ManifestPatch(const PatchInfo& patch) {
  // Size and Crc are written as decimal numbers, the versions escaped as attribute values.
  return L"    <patch srcVersion=\"" + Escaped(patch.srcVersion) + L"\" destVersion=\"" +
         Escaped(patch.destVersion) + L"\" Size=\"" + std::to_wstring(patch.Size) + L"\" Crc=\"" +
         std::to_wstring(patch.Crc) + L"\"/>\n";
}

// The last component of a path.
std::wstring NameOf(const std::wstring& path) {
  // With no separator find_last_of answers npos, and npos + 1 wraps to 0, so a bare name comes
  // back whole.
  return path.substr(path.find_last_of(platform::kPathSeparators) + 1);
}

}  // namespace

// root_ is built from temp_ and from the moved-in settings_, both declared before it, so both are
// ready when it initialises; the parameter itself is empty by then.
GameLayout::GameLayout(GameLayoutSettings settings)
    : settings_(std::move(settings)),
      root_(platform::JoinPath(temp_.Path(), WithSystemSeparators(settings_.rootName))),
      quarnelTexts_(BracketTexts(kQuarnelKeys, L'[', L']')),
      launcherTexts_(BracketTexts(kLauncherTextKeys, L'(', L')')) {
  WriteFile(platform::JoinPath(root_, L"Launcher.exe"), "launcher");
  WriteFile(platform::JoinPath(root_, L"qvtr.exe"), "client");
  WriteFile(InstallerPath(), "installer");
  WriteQuarnelConfig();
  WriteLauncherConfig();
  patch_.srcVersion = settings_.clientVersion;
  patch_.destVersion = settings_.targetVersion;
  WritePackage(SamplePackage());
}

std::wstring GameLayout::UpdatesFolder() const { return platform::JoinPath(root_, L"updates"); }
std::wstring GameLayout::ProfileFolder() const { return platform::JoinPath(root_, L"profile"); }
std::wstring GameLayout::ProgramFolder() const {
  return platform::JoinPath(root_, WithSystemSeparators(settings_.programFolder));
}
std::wstring GameLayout::InstallerPath() const {
  return platform::JoinPath(ProgramFolder(), L"quarnel");
}
std::wstring GameLayout::QuarnelConfigPath() const {
  return platform::JoinPath(ProgramFolder(), L"Quarnel.cfg");
}
std::wstring GameLayout::ManifestPath() const {
  return platform::JoinPath(ProgramFolder(), L"index.xml");
}
std::wstring GameLayout::LauncherConfigPath() const {
  return platform::JoinPath(ProfileFolder(), L"Launcher.cfg");
}
std::wstring GameLayout::PackagePath() const {
  return platform::JoinPath(ProgramFolder(),
                            patch_.srcVersion + L"-" + patch_.destVersion + L".7z");
}

// package_ keeps the bytes for PackageBytes; each call rewrites the manifest with the layout's
// patch alone, replacing any list given earlier to WriteClientPatches.
void GameLayout::WritePackage(const std::string& bytes) {
  package_ = bytes;
  WriteFile(PackagePath(), bytes);
  patch_.Size = static_cast<std::uint32_t>(bytes.size());
  patch_.Crc = Crc32Update(kCrc32Initial, bytes.data(), bytes.size());
  WriteClientPatches({patch_});
}

void GameLayout::WriteClientPatches(const std::vector<PatchInfo>& patches) {
  std::wstring xml = L"<root>\n  <launcher>\n";
  xml += L"    <patch srcVersion=\"" + Escaped(settings_.launcherVersion) + L"\" destVersion=\"" +
         Escaped(settings_.launcherVersion) + L".1\"/>\n";
  xml += L"  </launcher>\n  <client>\n";
  for (const PatchInfo& patch : patches) xml += ManifestPatch(patch);
  WriteXml(ManifestPath(), xml + L"  </client>\n</root>\n");
}

std::wstring GameLayout::CopyInstaller(const std::wstring& folder) const {
  const std::wstring copy = platform::JoinPath(root_, WithSystemSeparators(folder));
  // The four files are copied byte for byte under their own names, so the copy finds its
  // configuration, manifest and package beside it just as the original does.
  for (const std::wstring& file :
       {InstallerPath(), QuarnelConfigPath(), ManifestPath(), PackagePath()}) {
    WriteFile(platform::JoinPath(copy, NameOf(file)), ReadFile(file));
  }
  return platform::JoinPath(copy, NameOf(InstallerPath()));
}

void GameLayout::SetQuarnelText(const std::wstring& key, const std::wstring& text) {
  SetText(quarnelTexts_, key, text);
  WriteQuarnelConfig();
}

void GameLayout::RemoveQuarnelText(const std::wstring& key) {
  // Removes the key's entry from the list and rewrites the configuration, leaving that text absent
  // from Quarnel.cfg.
  std::erase_if(quarnelTexts_, [&](const auto& entry) { return entry.first == key; });
  WriteQuarnelConfig();
}

void GameLayout::SetLauncherText(const std::wstring& key, const std::wstring& text) {
  SetText(launcherTexts_, key, text);
  WriteLauncherConfig();
}

// Only CurClientVersion in the launcher configuration changes; patch_ and the package name keep
// the versions set at construction.
void GameLayout::SetClientVersion(const std::wstring& version) {
  settings_.clientVersion = version;
  WriteLauncherConfig();
}

void GameLayout::WriteQuarnelConfig() const {
  // The whole file is written again from the current texts, so earlier edits persist across later
  // ones.
  WriteXml(QuarnelConfigPath(), L"<Quarnel>\n" + TextSet(quarnelTexts_) + L"</Quarnel>\n");
}

void GameLayout::WriteLauncherConfig() const {
  WriteXml(LauncherConfigPath(),
           L"<Launcher>\n  " + Element(L"CurLauncherVersion", settings_.launcherVersion) + L"\n  " +
               Element(L"CurClientVersion", settings_.clientVersion) + L"\n" +
               TextSet(launcherTexts_) + L"</Launcher>\n");
}

InstallerProcess::InstallerProcess(const GameLayout& game)
    : InstallerProcess(game.InstallerPath()) {}

// scope_ is declared last, so it is set up with *this only after executable_ and currentFolder_
// exist, and on destruction it is undone before the current folder is put back.
InstallerProcess::InstallerProcess(std::wstring executable)
    : executable_(std::move(executable)), scope_(*this) {}

std::wstring InstallerProcess::ExecutablePath() { return executable_; }

// The path is ignored: every query answers freeBytes, which a test may set to nullopt for a system
// that cannot tell.
std::optional<std::uint64_t> InstallerProcess::FreeBytesAvailable(const std::wstring&) {
  return freeBytes;
}

}  // namespace testing_support

void PrintTo(const PatchInfo& patch, std::ostream* out) {
  *out << '{' << platform::ToUtf8(patch.srcVersion) << " -> " << platform::ToUtf8(patch.destVersion)
       << ", Size " << patch.Size << ", Crc " << patch.Crc << '}';
}

#pragma once
// The form of the XML files quarnel-pack writes for the installer: UTF-8, with a
// declaration that says so, indented by two spaces.
#include <pugixml.hpp>
#include <string>

// For a document that is new; a document read from a file keeps its own declaration.
void AppendXmlDeclaration(pugi::xml_document& document);

// False when the file cannot be written.
bool SaveXml(const pugi::xml_document& document, const std::string& nativePath);

/*
 * Shared output settings for the XML files: a declaration naming version 1.0 and UTF-8, and saving
 * as UTF-8 with two-space indentation.
 */
#include "xml_output.h"

void AppendXmlDeclaration(pugi::xml_document& document) {
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version").set_value("1.0");
  declaration.append_attribute("encoding").set_value("utf-8");
}

bool SaveXml(const pugi::xml_document& document, const std::string& nativePath) {
  return document.save_file(nativePath.c_str(), "  ", pugi::format_default, pugi::encoding_utf8);
}

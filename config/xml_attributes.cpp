/*
 * Reads an attribute's text as a lossily decoded wide string and its number through the shared
 * unsigned-decimal parser.
 */
#include "config/xml_attributes.h"

#include "config/unsigned_number.h"
#include "platform/text_encoding.h"

std::wstring AttributeText(const pugi::xml_node& node, const char* name) {
  return platform::FromUtf8Lossy(node.attribute(name).value());
}

std::uint32_t AttributeNumber(const pugi::xml_node& node, const char* name) {
  return ParseUnsignedDecimal(AttributeText(node, name));
}

#pragma once
// Attributes of the XML files read with pugixml (the launcher manifest and the patch
// index), in the one way both are specified: numbers as the C library's unsigned decimal
// conversion reads them.
#include <cstdint>
#include <pugixml.hpp>
#include <string>

// Bytes that are not UTF-8 are replaced; empty when the attribute is missing.
std::wstring AttributeText(const pugi::xml_node& node, const char* name);

// 0 when the attribute is missing or starts with no digits.
std::uint32_t AttributeNumber(const pugi::xml_node& node, const char* name);

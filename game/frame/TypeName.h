// Type names the way the singletons print and name things: the short name
// is the class name alone ("AdManager"), the full name keeps the namespaces
// dotted ("VeskGames.ad.AdManager").
#pragma once
#include <string>
#include <typeinfo>

namespace frame {

std::string ShortTypeName(const std::type_info& type);
std::string FullTypeName(const std::type_info& type);

}  // namespace frame

#include "ui/text/register_types.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/reflection.h"
#include "engine/ui/text/unicode/utf16.h"
#include "ui/text/custom_tag_text.h"
#include "ui/text/tag_image_support.h"
#include "ui/text/tag_link_support.h"
#include "ui/text/tag_time_count_support.h"
#include "ui/text/ui_localize_image.h"
#include "ui/text/ui_localize_text.h"

namespace qv {

void RegisterTextTypes() {
  using engine::TypeRegistry;
  using namespace QuorvanUI;
  TypeRegistry::Register<CustomTagText>("CustomTagText")
      .Custom("_text", [](CustomTagText& t, const nlohmann::json& v, engine::RefResolver&) {
        t.SetText(engine::utf16::FromUtf8(v.get<std::string>()));
      });
  // A support finds the rich text of its object when it is made: templates list it after it.
  TypeRegistry::Register<TagImageSupport>("TagImageSupport");
  TypeRegistry::Register<TagLinkSupport>("TagLinkSupport");
  TypeRegistry::Register<TagTimeCountSupport>("TagTimeCountSupport");
  // Localised elements: a text's key, and an image's path parts beside the image's own fields.
  TypeRegistry::Register<UILocalizeText>("UILocalizeText").Field("textKey", &UILocalizeText::textKey);
  using Json = nlohmann::json;
  TypeRegistry::Register<UILocalizeImage>("UILocalizeImage")
      .Inherits("Image")
      .Custom("_imagePath",
              [](UILocalizeImage& i, const Json& v, engine::RefResolver&) { i.set_imagePath(v.get<std::string>()); })
      .Custom("_imageExt",
              [](UILocalizeImage& i, const Json& v, engine::RefResolver&) { i.set_imageExt(v.get<std::string>()); })
      .Custom("_imageFolder",
              [](UILocalizeImage& i, const Json& v, engine::RefResolver&) { i.set_imageFolder(v.get<std::string>()); });
}

}  // namespace qv

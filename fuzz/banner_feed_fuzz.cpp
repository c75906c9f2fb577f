// The banner feed as the loading screen and the carousel read it: the document, the XPath
// selections from the root down to each banner, and the window dates read as the device's
// culture.
#include "fuzz_support.h"
#include "platform/time/date_time.h"
#include "platform/xml/xml_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto document = platform::XmlDocument::Parse(fuzz_support::AsText(data, size));
  if (!document) return 0;
  platform::XmlNode root = document->SelectSingleNode("notification");
  for (const platform::XmlNode& game : root.SelectNodes("game")) {
    (void)game.Attribute("id");
    for (const char* date : {"startDate", "endDate"}) {
      (void)platform::ParseDateTime(game.Child(date).InnerText(), platform::Culture::PtBR);
    }
    (void)game.Child("title").InnerText();
    for (const platform::XmlNode& item : game.SelectNodes("item")) {
      (void)item.Child("image").InnerText();
      (void)item.Child("link").InnerText();
      (void)item.Name();
    }
  }
  // Selections on every element, and expressions that are not XPath at all.
  for (const platform::XmlNode& node : document->SelectNodes("//*")) (void)node.SelectNodes("@*|text()|..");
  (void)document->SelectNodes("notification[");
  return 0;
}

// The service's reading of form bodies: the HTTP layer's form parser, then the account form's
// normalization and checks and the analytics hit. Refusals are field errors or
// InvalidAnalyticsHit; nothing else may escape, and a form that passes holds valid UTF-8.
#include <httplib.h>

#include <cstdlib>

#include "account_form.h"
#include "analytics.h"
#include "fuzz_support.h"
#include "text_checks.h"

namespace {

std::string First(const httplib::Params& params, const char* name) {
  auto found = params.find(name);
  return found == params.end() ? std::string() : found->second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace service = tk::service;
  const std::string body(fuzz_support::AsText(data, size));
  httplib::Params params;
  httplib::detail::parse_query_text(body, params);

  service::AccountForm form = service::NormalizeAccountForm(
      {First(params, "name"), First(params, "email"), First(params, "password"), First(params, "gender"), First(params, "birthday")});
  if (service::CheckNewAccount(form).empty()) {
    for (const std::string* text : {&form.name, &form.email, &form.password, &form.gender})
      if (!service::IsValidUtf8(*text)) std::abort();
    if (form.email.empty() || form.password.size() < 6) std::abort();
  }
  (void)service::CheckAccountUpdate(form, "ana@example.com");

  try {
    service::AnalyticsHit hit = service::ParseAnalyticsHit(params);
    if (!service::IsValidUtf8(hit.client_id) || hit.hit_type.empty()) std::abort();
  } catch (const service::InvalidAnalyticsHit&) {
  }

  // The text checks on the raw body as well, which holds any byte.
  if (service::IsValidUtf8(body)) (void)service::CountCodePoints(body);
  (void)service::TrimBlanks(body);
  (void)service::AsciiLower(body);
  return 0;
}

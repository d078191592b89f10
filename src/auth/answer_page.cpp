/*
 * Holds the HTML page for the end of a browser sign-in and hands it out with CRLF line ends. The
 * page is a constant with LF line ends; the first call to auth_success_html converts it, and later
 * calls return the same string. login gives it to the callback server before the redirect arrives,
 * so the page carries nothing from the particular sign-in.
 */
#include "auth/answer_page.h"

#include <string_view>

namespace quillmark::auth {
namespace {

// No formatting step runs over this text: the {} in the logo box is literal, and the braces of the
// styles and script need no doubling. Styles, icon and script are inline, so the page loads
// nothing from elsewhere. The check mark lies outside ASCII and the meta tag declares UTF-8, so
// the literal must reach the browser as UTF-8. The script tries to close the tab after 30000 ms,
// or 30 seconds; browsers may refuse this for a tab that no script opened, and then the console
// message is logged and the tab stays open.
constexpr std::string_view kPage = R"html(<!DOCTYPE html>
<html lang="en">
<head>
    <meta charset="UTF-8">
    <meta name="viewport" content="width=device-width, initial-scale=1.0">
    <title>Authentication Successful - Quillmark</title>
    <style>
        * {
            margin: 0;
            padding: 0;
            box-sizing: border-box;
        }

        body {
            font-family: -apple-system, BlinkMacSystemFont, 'Segoe UI', Roboto, Oxygen, Ubuntu, sans-serif;
            background: linear-gradient(135deg, #0f172a 0%, #1e293b 50%, #334155 100%);
            min-height: 100vh;
            display: flex;
            align-items: center;
            justify-content: center;
            color: #f1f5f9;
            padding: 20px;
        }

        .card {
            background: rgba(30, 41, 59, 0.9);
            border: 1px solid rgba(148, 163, 184, 0.2);
            border-radius: 16px;
            padding: 48px 40px;
            max-width: 480px;
            width: 100%;
            text-align: center;
            box-shadow: 0 25px 50px -12px rgba(0, 0, 0, 0.5);
        }

        .logo {
            width: 64px;
            height: 64px;
            margin: 0 auto 24px;
            background: #3b82f6;
            border-radius: 14px;
            display: flex;
            align-items: center;
            justify-content: center;
            font-size: 28px;
            font-weight: 700;
            color: #ffffff;
            font-family: 'SF Mono', Menlo, Consolas, monospace;
        }

        .check {
            font-size: 40px;
            color: #22c55e;
            margin-bottom: 16px;
        }

        h1 {
            font-size: 26px;
            font-weight: 700;
            margin-bottom: 8px;
        }

        .welcome {
            font-size: 16px;
            color: #93c5fd;
            margin-bottom: 20px;
        }

        p {
            font-size: 15px;
            line-height: 1.6;
            color: #cbd5e1;
            margin-bottom: 28px;
        }

        .button {
            display: inline-flex;
            align-items: center;
            gap: 8px;
            background: #3b82f6;
            color: #ffffff;
            text-decoration: none;
            padding: 12px 28px;
            border-radius: 10px;
            font-size: 16px;
            font-weight: 600;
            transition: background 0.2s ease;
        }

        .button:hover {
            background: #2563eb;
        }

        .button svg {
            width: 18px;
            height: 18px;
        }

        .footer {
            margin-top: 32px;
            font-size: 13px;
            color: #94a3b8;
            line-height: 1.6;
        }

        .footer a {
            color: #93c5fd;
        }
    </style>
</head>
<body>
    <div class="card">
        <div class="logo">{}</div>
        <div class="check">✓</div>
        <h1>Authentication Successful!</h1>
        <div class="welcome">Welcome to Quillmark</div>
        <p>
            You've successfully authenticated with your account.
            Click the button below to return to the Quillmark desktop application.
        </p>
        <a class="button" href="quillmark://">
            Open Quillmark
            <svg viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">
                <path d="M18 13v6a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2h6"></path>
                <polyline points="15 3 21 3 21 9"></polyline>
                <line x1="10" y1="14" x2="21" y2="3"></line>
            </svg>
        </a>
        <div class="footer">
            You can safely close this browser tab after opening the app.<br>
            Having trouble? <a href="#" onclick="window.close(); return false;">Close this tab</a> and manually open Quillmark.
        </div>
    </div>
    <script>
        setTimeout(function () {
            window.close();
            if (!window.closed) {
                console.log('Cannot auto-close tab');
            }
        }, 30000);
    </script>
</body>
</html>
)html";

// Puts a CR before each LF, so a text of 100 bytes with 4 line ends grows to 104. The input must
// hold bare LFs: an existing CR LF pair would come out as CR CR LF. Empty text gives an empty
// string.
std::string with_crlf(std::string_view text) {
  std::string out;
  // Leaves room for one added CR per 20 bytes. This is an estimate, not a limit: a text with
  // shorter lines still comes out right, with the string growing on the way.
  out.reserve(text.size() + text.size() / 20);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

const std::string& auth_success_html() {
  // A local static is built on the first call, and C++ makes concurrent first calls wait for it.
  // The string lives until static objects are destroyed at exit, so callers can hold the reference
  // instead of copying the page.
  static const std::string page = with_crlf(kPage);
  return page;
}

}  // namespace quillmark::auth

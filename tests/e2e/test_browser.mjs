// Stands in for the system browser in a test home: the desktop's default handler for
// http and https addresses runs it with the address the program opened.
//
//   node test_browser.mjs --ca CA_FILE --log VISIT_LOG ADDRESS
//
// It follows the address (trusting the development sign-in service's CA, as a browser
// whose user accepted that CA would), loads the loopback page the service redirects to
// and runs that page's script the way a browser does: a request to its "/cb" address
// carrying the page's full address in "Full-Url". Each visit appends one JSON line to
// VISIT_LOG, so a test can tell whether, and how, the browser was used.

import { appendFileSync, readFileSync } from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import { parseArgs } from 'node:util';

const { values, positionals } = parseArgs({
  options: { ca: { type: 'string' }, log: { type: 'string' } },
  allowPositionals: true,
});
const [address] = positionals;
const visit = { address };

function get(url, headers = {}) {
  const target = new URL(url);
  const client = target.protocol === 'https:' ? https : http;
  const options = target.protocol === 'https:' ? { ca: readFileSync(values.ca) } : {};
  return new Promise((resolve, reject) => {
    const request = client.get(target, { ...options, headers }, (response) => {
      let body = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => (body += chunk));
      response.on('end', () =>
        resolve({ status: response.statusCode, headers: response.headers, body }),
      );
    });
    request.on('error', reject);
    request.setTimeout(15000, () => request.destroy(new Error(`no answer from ${target.origin}`)));
  });
}

async function browse() {
  const service = await get(address);
  visit.serviceStatus = service.status;
  if (service.status !== 302) {
    throw new Error(`sign-in service answered ${service.status}: ${service.body}`);
  }
  visit.redirect = service.headers.location;

  const page = await get(visit.redirect);
  visit.pageStatus = page.status;
  // The page's one script: fetch("http://HOST:PORT/cb",{headers:{"Full-Url":location}}).
  const script = page.body.match(/fetch\("(http:\/\/[^"]+\/cb)",\{headers:\{"Full-Url":/);
  if (!script) throw new Error('the loopback page has no callback script');
  visit.title = page.body.match(/<title>([^<]*)<\/title>/)?.[1];

  const callback = await get(script[1], { 'Full-Url': visit.redirect });
  visit.callbackStatus = callback.status;
}

try {
  await browse();
} catch (error) {
  visit.error = error.message;
  process.exitCode = 1;
} finally {
  if (values.log) appendFileSync(values.log, `${JSON.stringify(visit)}\n`);
}

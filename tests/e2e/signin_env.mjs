// What a sign-in test needs around the program: the development sign-in service on its
// own certificate folder, and a home whose desktop opens http and https addresses with
// the test browser (test_browser.mjs) instead of a real one.

import { spawn } from 'node:child_process';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { programPath, removeHome } from './harness.mjs';

const signinPath =
  process.env.QUILLMARK_DEV_SIGNIN ?? path.join(path.dirname(programPath), 'quillmark-dev-signin');

// The interface is built against this service (ui/build-values.ts), so it listens on
// the fixed port that the built-in domain names.
export const signinDomain = 'localhost:8443';

export class DevSignin {
  // Its port is fixed, so the tests that start it take turns, in this build and across
  // the machine (the lock in CMakeLists.txt); the service binds it exclusively and ends
  // saying so when something else holds it.
  static async start() {
    const dir = await mkdtemp(path.join(tmpdir(), 'quillmark-signin-'));
    const service = new DevSignin(dir);
    await service.#run();
    return service;
  }

  constructor(dir) {
    this.dir = dir;
    this.output = '';
  }

  get caFile() {
    return path.join(this.dir, 'ca.pem');
  }

  #run() {
    const port = signinDomain.split(':')[1];
    this.child = spawn(signinPath, ['--port', port, '--dir', this.dir], {
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    this.exited = new Promise((resolve) => this.child.on('exit', resolve));
    return new Promise((resolve, reject) => {
      const timer = setTimeout(
        () => reject(new Error(`sign-in service did not start: ${this.output}`)),
        20000,
      );
      const collect = (chunk) => {
        this.output += chunk;
        // The last line of its start-up text comes after the CA is written.
        if (this.output.includes('CURL_CA_BUNDLE')) {
          clearTimeout(timer);
          resolve();
        }
      };
      this.child.stdout.on('data', collect);
      this.child.stderr.on('data', collect);
      this.child.on('error', reject);
      this.child.on('exit', (code) => {
        clearTimeout(timer);
        reject(new Error(`sign-in service ended (${code}): ${this.output}`));
      });
    });
  }

  // Returns once the service has ended, so its port is free for the next test's service.
  // It keeps nothing that needs an orderly end (what must outlive it is on disk before it
  // answers), and a kill is not held up by an open keep-alive connection as its own stop
  // can be.
  async stop() {
    await this.#end();
    await rm(this.dir, { recursive: true, force: true });
  }

  // Ends the service and starts it again on the same folder, as the next run does.
  async restart() {
    await this.#end();
    this.output = '';
    await this.#run();
  }

  async #end() {
    this.child.kill('SIGKILL');
    await this.exited;
  }
}

// A fresh home whose default browser is the test browser; its visits are logged in the
// home, outside every folder the program uses.
export async function homeWithTestBrowser(caFile) {
  const home = await mkdtemp(path.join(tmpdir(), 'quillmark-home-'));
  const applications = path.join(home, '.local/share/applications');
  const config = path.join(home, '.config');
  await mkdir(applications, { recursive: true });
  await mkdir(config, { recursive: true });
  const browser = path.join(import.meta.dirname, 'test_browser.mjs');
  const visits = path.join(home, 'browser-visits.jsonl');
  const quote = (arg) => {
    if (/["`$\\]/.test(arg)) throw new Error(`cannot quote ${arg} in a desktop entry`);
    return `"${arg}"`;
  };
  const exec = [process.execPath, browser, '--ca', caFile, '--log', visits].map(quote).join(' ');
  await writeFile(
    path.join(applications, 'quillmark-test-browser.desktop'),
    [
      '[Desktop Entry]',
      'Type=Application',
      'Name=Quillmark test browser',
      `Exec=${exec} %u`,
      'NoDisplay=true',
      'MimeType=x-scheme-handler/http;x-scheme-handler/https;',
      '',
    ].join('\n'),
  );
  await writeFile(
    path.join(config, 'mimeapps.list'),
    [
      '[Default Applications]',
      'x-scheme-handler/http=quillmark-test-browser.desktop',
      'x-scheme-handler/https=quillmark-test-browser.desktop',
      '',
    ].join('\n'),
  );
  return {
    home,
    visits: async () =>
      (await readFile(visits, 'utf8').catch(() => ''))
        .split('\n')
        .filter(Boolean)
        .map((line) => JSON.parse(line)),
    remove: () => removeHome(home),
  };
}

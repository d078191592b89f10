// A signed-in program for the end-to-end tests of the screens behind the login page.
//
// One `SignedInHome` per test file: the development sign-in service, and a home whose
// default browser is the test browser. The first program started in it signs in through
// the browser; later starts in the same home restore the session silently, so a file's
// tests can restart the program and find what an earlier start left. The service holds
// a fixed port and sign-in the loopback ports 8000-8002, so CTest runs every
// signed_in_*.test.mjs file under one resource lock.

import { until, withProgram } from './harness.mjs';
import { DevSignin, homeWithTestBrowser } from './signin_env.mjs';

// The service's one test user.
export const devUser = {
  sub: 'dev|quillmark-test-user',
  name: 'Dev User',
  email: 'dev.user@quillmark.test',
};

const onLoginPage = (program) =>
  program.execute(
    `return location.pathname === '/login'
       && !!document.querySelector('button') && document.body.innerText.includes('Sign in securely');`,
  );

// Inside the layout, with the user menu of the service's user.
export const inLayout = (program) =>
  program.execute(
    `return !!document.querySelector('[data-slot=sidebar-inset]')
       && !!document.querySelector('[aria-label="User menu for ${devUser.name}"]');`,
  );

// The login page may render again between finding the button and clicking it (a stale
// element): then the button is found anew.
async function clickSignIn(program) {
  await until('the sign-in button to take the click', async () => {
    const element = await program.command('POST', '/element', {
      using: 'xpath',
      value: "//button[normalize-space(.)='Sign in securely']",
    });
    await program.command('POST', `/element/${Object.values(element)[0]}/click`, {});
    return true;
  });
}

export class SignedInHome {
  static async start() {
    const signin = await DevSignin.start();
    try {
      const browserHome = await homeWithTestBrowser(signin.caFile);
      return new SignedInHome(signin, browserHome);
    } catch (error) {
      await signin.stop();
      throw error;
    }
  }

  constructor(signin, browserHome) {
    this.signin = signin;
    this.browserHome = browserHome;
  }

  get home() {
    return this.browserHome.home;
  }

  get dataDir() {
    return `${this.home}/.local/share/com.quillmark.app`;
  }

  // Program options for this home; `dialogAnswers` and `env` as Program.start takes them.
  options({ env = {}, ...rest } = {}) {
    return { ...rest, home: this.home, env: { CURL_CA_BUNDLE: this.signin.caFile, ...env } };
  }

  async stop() {
    await this.browserHome.remove();
    await this.signin.stop();
  }
}

// Starts the program in `signedInHome`, signs in when it shows the login page, and runs
// `body(program)` once the signed-in layout is up. A failing test leaves a screenshot.
export async function withSignedIn(t, signedInHome, options, body) {
  if (typeof options === 'function') [options, body] = [{}, options];
  await withProgram(t, signedInHome.options(options), async (program) => {
    const first = await until('the login page or the layout', async () => {
      if (await inLayout(program)) return 'layout';
      if (await onLoginPage(program)) return 'login';
      return null;
    });
    if (first === 'login') {
      await clickSignIn(program);
      await until('the signed-in layout', () => inLayout(program), 60000);
    }
    await body(program);
  });
}

// Calls a back-end command from the page and returns its value; a failure throws with
// the command's error text.
export async function invokeOk(program, cmd, args) {
  const reply = await program.invoke(cmd, args);
  if (!reply.ok) throw new Error(`${cmd} failed: ${reply.error}`);
  return reply.value;
}

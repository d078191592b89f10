import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { test } from 'node:test';

import { withProgram } from './harness.mjs';

// The configured policy, as the real web view applies it to the page's own requests.
test('the page may reach loopback ports by name over plain HTTP, nothing unlisted', async (t) => {
  const server = createServer((request, response) => {
    response.writeHead(200, { 'access-control-allow-origin': '*' });
    response.end('pong');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  try {
    await withProgram(t, {}, async (program) => {
      const cases = [
        [`http://localhost:${port}/ping`, 'pong'],
        [`http://127.0.0.1:${port}/ping`, 'refused'], // an address the policy does not list
        ['https://example.invalid/', 'refused'],
      ];
      for (const [address, expected] of cases) {
        const answer = await program.executeAsync(
          `const [address, done] = arguments;
           fetch(address).then((r) => r.text()).then(done, () => done('refused'));`,
          [address],
        );
        assert.equal(answer, expected, address);
      }
    });
  } finally {
    server.close();
  }
});

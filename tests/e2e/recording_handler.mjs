// A system handler for URL schemes inside a test home: an XDG desktop entry made the
// default for x-scheme-handler/<scheme> whose program appends each address it is given
// to a file, so a test sees what the program handed to the system opener.

import { chmod, mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';

// Returns a function that resolves with the addresses received so far, in order.
export async function installRecordingHandler(home, schemes) {
  const record = path.join(home, 'opened-urls');
  const program = path.join(home, 'bin/record-opened-url');
  await mkdir(path.dirname(program), { recursive: true });
  await writeFile(program, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${record}'\n`);
  await chmod(program, 0o755);

  const mimeTypes = schemes.map((scheme) => `x-scheme-handler/${scheme}`);
  const applications = path.join(home, '.local/share/applications');
  await mkdir(applications, { recursive: true });
  await writeFile(
    path.join(applications, 'quillmark-test-recorder.desktop'),
    [
      '[Desktop Entry]',
      'Type=Application',
      'Name=Recording handler',
      `Exec=${program} %u`,
      'NoDisplay=true',
      `MimeType=${mimeTypes.join(';')};`,
      '',
    ].join('\n'),
  );
  const defaults = [
    '[Default Applications]',
    ...mimeTypes.map((mimeType) => `${mimeType}=quillmark-test-recorder.desktop`),
    '',
  ];
  await writeFile(path.join(applications, 'mimeapps.list'), defaults.join('\n'));

  return async () =>
    (await readFile(record, 'utf8').catch(() => '')).split('\n').filter(Boolean);
}

// The real program holds its database file only while a command uses it: after start-up
// and after each command that touches the database has answered the page, the program's
// process has no descriptor of the file (nor of its -wal or -shm) and the data folder
// holds no -wal or -shm.

import assert from 'node:assert/strict';
import { readdir, readlink, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { withProgram } from './harness.mjs';

// What of the database the program's process has open, and what lies beside the file.
async function heldOfDatabase(program, pid) {
  const database = path.join(program.dataDir, 'quillmark.sqlite');
  const open = [];
  for (const fd of await readdir(`/proc/${pid}/fd`)) {
    const target = await readlink(`/proc/${pid}/fd/${fd}`).catch(() => '');
    if (target.startsWith(database)) open.push(target);
  }
  const beside = (await readdir(program.dataDir)).filter((name) =>
    /^quillmark\.sqlite-(wal|shm|journal)$/.test(name),
  );
  return { open, beside };
}

async function programPid(program) {
  for (const pid of await program.programPids()) {
    const exe = await readlink(`/proc/${pid}/exe`).catch(() => '');
    if (path.basename(exe) === path.basename(process.env.QUILLMARK_PROGRAM ?? 'quillmark')) {
      return pid;
    }
  }
  throw new Error('the program process was not found');
}

test('no command leaves the database file open', async (t) => {
  await withProgram(t, {}, async (program) => {
    const pid = await programPid(program);
    const nothingHeld = { open: [], beside: [] };
    assert.deepEqual(await heldOfDatabase(program, pid), nothingHeld, 'after start-up');

    const answered = async (cmd, args) => {
      const reply = await program.invoke(cmd, args);
      assert.deepEqual(
        await heldOfDatabase(program, pid),
        nothingHeld,
        `after ${cmd} answered ${JSON.stringify(reply)}`,
      );
      return reply;
    };
    const ok = async (cmd, args) => {
      const reply = await answered(cmd, args);
      assert.ok(reply.ok, `${cmd}: ${JSON.stringify(reply)}`);
      return reply.value;
    };

    const userId = 'auth0|lifecycle';
    await ok('create_project', { request: { userId, name: 'P' } });
    const [project] = await ok('get_projects', { userId });
    await ok('get_project', { userId, id: project.id });
    await ok('update_project', { userId, request: { id: project.id, name: 'Q' } });

    const source = path.join(program.home, 'attached.txt');
    await writeFile(source, 'attached bytes');
    const fileId = await ok('add_file', { request: { filePath: source, originalName: 'a.txt' } });
    await ok('get_file', { fileId });

    await ok('create_knowledge_item', {
      request: { userId, projectId: project.id, fileId, knowledgeItemType: 'note', title: 'T', tags: ['t'] },
    });
    const [item] = await ok('get_knowledge_items', {
      userId, limit: 20, offset: 0, filters: { sortOrder: 'recent' },
    });
    await ok('get_knowledge_items_count', { userId });
    await ok('get_knowledge_items_by_embedding_status', { userId, status: 'pending' });
    await ok('get_knowledge_item', { userId, id: item.id });
    await ok('get_knowledge_item_with_file', { userId, id: item.id });
    await ok('toggle_knowledge_item_as_favourite', { userId, id: item.id });
    await ok('update_knowledge_item', { request: { userId, id: item.id, title: 'U' } });

    // Refused after the repository opened.
    const refused = await answered('update_project', { userId, request: { id: 'no-such-id', name: 'x' } });
    assert.equal(refused.ok, false);

    await ok('delete_knowledge_item', { userId, id: item.id });
    await ok('delete_file', { fileId });
    await ok('delete_project', { userId, request: { id: project.id } });
  });
});

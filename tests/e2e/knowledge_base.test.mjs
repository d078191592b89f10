// The knowledge base through the real window: create, list, star, update, count and delete an
// item with the page's invoke, and the reply shapes the page relies on.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { withProgram } from './harness.mjs';

const itemKeys = [
  'id', 'userId', 'projectId', 'projectName', 'knowledgeItemType', 'title', 'description', 'tags',
  'createdAt', 'updatedAt', 'isFavourite', 'content', 'language', 'url', 'format', 'sourceUrl',
  'version', 'specification',
];

// The member names of a reply as the page sees them, in order (WebDriver's own transport
// does not keep the order of object members).
async function pageKeys(program, cmd, args, pick = '') {
  const reply = await program.executeAsync(
    `const [cmd, args, done] = arguments;
     window.__QUILLMARK_INTERNALS__.invoke(cmd, args).then(
       (value) => done(Object.keys(value${pick})), (error) => done({ error }));`,
    [cmd, args],
  );
  assert.ok(Array.isArray(reply), `${cmd}: ${JSON.stringify(reply)}`);
  return reply;
}

async function ok(program, cmd, args) {
  const reply = await program.invoke(cmd, args);
  assert.ok(reply.ok, `${cmd}: ${JSON.stringify(reply)}`);
  return reply.value;
}

test('an item is created, listed, starred, updated, counted and deleted', async (t) => {
  await withProgram(t, {}, async (program) => {
    const userId = 'auth0|e2e-user';
    assert.equal(
      await ok(program, 'create_knowledge_item', {
        request: {
          userId, knowledgeItemType: 'githubRepo', title: 'Repo', description: 'd',
          tags: ['rust', 'cli'], url: 'https://github.com/example/repo', id: 'ignored',
        },
      }),
      null,
    );
    const listed = await ok(program, 'get_knowledge_items', {
      userId, limit: 20, offset: 0, filters: { sortOrder: 'recent', filterType: 'all' },
    });
    assert.equal(listed.length, 1);
    const [item] = listed;
    assert.deepEqual(await pageKeys(program, 'get_knowledge_item', { userId, id: item.id }), itemKeys);
    assert.equal(item.knowledgeItemType, 'githubRepo');
    assert.deepEqual(item.tags, ['rust', 'cli']);
    assert.equal(item.isFavourite, false);
    assert.equal(item.projectId, null);
    assert.match(item.id, /^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);

    assert.equal(await ok(program, 'toggle_knowledge_item_as_favourite', { userId, id: item.id }), null);
    const starred = await ok(program, 'get_knowledge_items', {
      userId, limit: 20, offset: 0, filters: { filterType: 'starred', tags: ['RUST'] },
    });
    assert.deepEqual(starred.map((i) => [i.id, i.isFavourite]), [[item.id, true]]);

    const updated = await ok(program, 'update_knowledge_item', {
      request: { userId, id: item.id, title: 'Renamed', tags: ['cli'] },
    });
    assert.deepEqual(
      await pageKeys(program, 'update_knowledge_item', { request: { userId, id: item.id } }),
      itemKeys,
    );
    assert.equal(updated.title, 'Renamed');
    assert.deepEqual(updated.tags, ['cli']);
    assert.equal(updated.isFavourite, true);

    const withFile = await ok(program, 'get_knowledge_item_with_file', { userId, id: item.id });
    assert.deepEqual(
      await pageKeys(program, 'get_knowledge_item_with_file', { userId, id: item.id }),
      ['knowledgeItem', 'file'],
    );
    assert.equal(withFile.file, null);

    assert.equal(await ok(program, 'get_knowledge_items_count', { userId }), 1);
    assert.equal(await ok(program, 'get_knowledge_items_count', { userId: 'someone else' }), 0);
    assert.equal(await ok(program, 'delete_knowledge_item', { userId, id: item.id }), null);
    assert.equal(await ok(program, 'get_knowledge_item', { userId, id: item.id }), null);
    assert.equal(await ok(program, 'get_knowledge_items_count', { userId }), 0);
  });
});

test('failures reach the page as their plain texts', async (t) => {
  await withProgram(t, {}, async (program) => {
    const missing = await program.invoke('toggle_knowledge_item_as_favourite', { userId: 'u', id: 'x' });
    assert.deepEqual([missing.ok, missing.error, missing.type], [false, 'knowledge item not found', 'string']);
    const badKind = await program.invoke('create_knowledge_item', {
      request: { userId: 'u', knowledgeItemType: 'gitHubRepo', title: 't', tags: [] },
    });
    assert.equal(
      badKind.error,
      'invalid args `request` for command `create_knowledge_item`: unknown variant `gitHubRepo`, ' +
        'expected one of `codeSnippet`, `documentation`, `link`, `design`, `openapi`, `note`, ' +
        '`githubRepo`, `runbook`',
    );
    const projects = await ok(program, 'get_projects', { userId: 'u' });
    assert.deepEqual(projects, []);
    assert.equal(await ok(program, 'create_project', { request: { userId: 'u', name: 'P', tags: [] } }), null);
    const [project] = await ok(program, 'get_projects', { userId: 'u' });
    assert.deepEqual(await pageKeys(program, 'get_projects', { userId: 'u' }, '[0]'), [
      'id', 'userId', 'name', 'description', 'tags', 'createdAt', 'updatedAt',
    ]);
    assert.equal(project.tags, null);
  });
});

// The contents of the big-item benchmark: each made of one block of about 1 KB repeated, so
// the 1 KB item is the first block of the big ones, and each ends with a marker that the
// benchmark waits for.

export const KB = 1024;

// A documentation section as people write them: headings, text, a list, a task, fenced code
// in three languages, a table, a quote and links.
const markdownSection = (i) => `## Section ${i}: configuring the service

The service reads its settings from \`config/service-${i}.toml\` when it starts. Every **setting** has a default; see [the reference](https://example.com/reference/${i}) for the whole list.

- Set \`port\` to the address it listens on
- Set \`workers\` to the number of threads
- [x] Reviewed for release ${i}

\`\`\`typescript
export function configure${i}(options: Options): Service {
  return new Service({ ...defaults, ...options, id: ${i} });
}
\`\`\`

\`\`\`bash
scripts/restart.sh --service ${i} --wait
\`\`\`

| Setting | Default | Meaning |
|---|---|---|
| port | ${8000 + (i % 1000)} | where it listens |
| workers | 4 | threads |

> Restart the service after changing a setting.

When the service runs behind a proxy, give the proxy's address in \`upstream\` and keep \`workers\` at the number of cores; a service that runs alone needs neither. Settings that name a file are read again when the file changes, so only the port and the workers need a restart.

\`\`\`json
{ "service": ${i}, "port": ${8000 + (i % 1000)} }
\`\`\`
`;

// Plain text: paragraphs of prose.
const noteParagraph = (i) =>
  `Paragraph ${i}. ${'The meeting went over the release plan, the open issues and who takes which. '.repeat(12)}\n\n`;

// Repeats `block(i)` until the text reaches `bytes`, then ends with `final`.
function repeatTo(bytes, block, final) {
  const parts = [];
  let length = final.length;
  for (let i = 1; ; i++) {
    const part = block(i);
    if (parts.length > 0 && length + part.length > bytes) break;
    parts.push(part);
    length += part.length;
  }
  return parts.join('') + final;
}

export const markdownText = (bytes, marker) => repeatTo(bytes, markdownSection, `\nEnd of the text ${marker}\n`);
export const noteText = (bytes, marker) => repeatTo(bytes, noteParagraph, `End of the text ${marker}`);

// An OpenAPI 3.0 document of `operations` operations (three per path: list, create, remove),
// each path with its own schema, referred to from inside the document.
export function openApiText(operations, marker) {
  const paths = {};
  const schemas = {};
  for (let i = 0; Object.keys(paths).length * 3 < operations; i++) {
    const name = `Resource${i}`;
    schemas[name] = {
      type: 'object',
      required: ['id', 'name'],
      properties: {
        id: { type: 'string', format: 'uuid', description: `The id of the ${name}` },
        name: { type: 'string', maxLength: 200, description: `The name of the ${name}` },
        createdAt: { type: 'string', format: 'date-time' },
        tags: { type: 'array', items: { type: 'string' } },
      },
    };
    const ref = { $ref: `#/components/schemas/${name}` };
    const about = `The caller needs the right to see ${name} items; the answer is cached for a minute and carries its version in the ETag header, which a later request may send back to learn whether it changed.`;
    const id = { name: 'id', in: 'path', required: true, schema: { type: 'string' } };
    const operation = (verb, action, fields) => ({
      operationId: `${verb}${name}`,
      summary: `${action} ${name.toLowerCase()}`,
      description: `${action} one ${name} by its id. ${about}`,
      tags: [`group-${i % 50}`],
      parameters: [id],
      ...fields,
    });
    const json = { 'application/json': { schema: ref } };
    paths[`/resources-${i}/{id}`] = {
      get: operation('get', 'Get', {
        responses: { 200: { description: 'The resource', content: json }, 404: { description: 'No such resource' } },
      }),
      put: operation('put', 'Replace', {
        requestBody: { required: true, content: json },
        responses: { 200: { description: 'Replaced', content: json } },
      }),
      delete: operation('delete', 'Remove', { responses: { 204: { description: 'Removed' } } }),
    };
  }
  return JSON.stringify({
      openapi: '3.0.3',
      info: { title: `Bench API ${marker}`, version: '1.0.0', description: `${operations} operations` },
      servers: [{ url: 'https://api.example.com/v1' }],
      paths,
      components: { schemas },
    },
  );
}

// An OpenAPI 3.0 document of `operations` operations with no tags, parameters or bodies: one
// GET a path, all in the reference's one untagged section, which it renders at once.
export function openApiUntaggedText(operations, marker) {
  const paths = {};
  for (let i = 0; i < operations; i++) {
    paths[`/resources-${i}`] = {
      get: { summary: `Get resource${i}`, responses: { 200: { description: `Resource ${i}` } } },
    };
  }
  return JSON.stringify({
    openapi: '3.0.3',
    info: { title: `Bench API ${marker}`, version: '1.0.0', description: `${operations} operations, untagged` },
    servers: [{ url: 'https://api.example.com/v1' }],
    paths,
  });
}

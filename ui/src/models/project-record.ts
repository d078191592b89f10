import { z } from "zod";

/**
 * A project as the collection holds it: the back end's `Project` as it arrives (description
 * and tags may be null there), or a page-made entry that waits for its stored record.
 */
export const ProjectRecordSchema = z.looseObject({
  id: z.string(),
  name: z.string(),
  description: z.string().nullish(),
  tags: z.array(z.string()).nullish(),
  createdAt: z.number().optional(),
  updatedAt: z.number().optional(),
});

export type ProjectRecord = z.infer<typeof ProjectRecordSchema> & { userId?: string };

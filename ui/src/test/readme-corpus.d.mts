export function readmePaths(): string[];
export function readmeCorpus(size: number): string;

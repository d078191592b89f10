// Stands in for a route whose screen arrives later.
export function NotBuiltPage({ title }: { title: string }) {
  return (
    <div className="flex flex-col gap-2 p-4">
      <h1 className="text-xl font-semibold">{title}</h1>
      <p className="text-muted-foreground text-sm">This screen is not there yet.</p>
    </div>
  );
}

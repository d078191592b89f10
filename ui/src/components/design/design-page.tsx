import type { ReactNode } from "react";
import { useNavigate } from "react-router";
import { itemsPath } from "@/lib/paths";
import { logFailure } from "@/lib/invoke-logged";
import { KnowledgeItemType } from "@/models/knowledge-item-type";

/** The create and edit design pages: a column as high as the view, its heading, then the tabs. */
export function DesignPageFrame({
  title,
  description,
  action,
  children,
}: {
  title: string;
  description: string;
  /** Stands at the heading's right end. */
  action?: ReactNode;
  children: ReactNode;
}) {
  const heading = (
    <div>
      <h1 className="text-2xl font-semibold">{title}</h1>
      <p className="text-muted-foreground text-sm">{description}</p>
    </div>
  );
  return (
    <div className="flex h-[calc(100vh-120px)] flex-col gap-4">
      {action ? (
        <div className="flex items-start justify-between gap-4">
          {heading}
          {action}
        </div>
      ) : (
        heading
      )}
      {children}
    </div>
  );
}

/** The design pages' ways back to the design list. */
export function useDesignList() {
  const navigate = useNavigate();
  const toList = () => navigate(itemsPath(KnowledgeItemType.Design));
  /**
   * Runs a save, then goes to the list. A failure is logged as `consoleText` and the error,
   * and handed on, so that the design form tells it.
   */
  const saveThenList = async (consoleText: string, save: () => Promise<unknown>) => {
    await logFailure(consoleText, save);
    toList();
  };
  return { toList, saveThenList };
}

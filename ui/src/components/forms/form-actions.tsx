import { Loader2, Save, X, type LucideIcon } from "lucide-react";
import { useFormState } from "react-hook-form";
import { Button } from "@/components/ui/button";

/**
 * The foot of a create or edit form: "Cancel" and the submit button. Submitting is possible
 * only while the form is valid and no save is pending; a pending save shows a spinning
 * loader in place of the icon, with `pendingLabel` when the page has one. With
 * `requireChange` (the edit pages), an unchanged form cannot be submitted either.
 */
export function FormActions({
  submitLabel,
  pendingLabel,
  isPending,
  onCancel,
  icon: Icon = Save,
  requireChange = false,
}: {
  submitLabel: string;
  pendingLabel?: string;
  isPending: boolean;
  onCancel: () => void;
  icon?: LucideIcon;
  requireChange?: boolean;
}) {
  const { isValid, isDirty } = useFormState();
  return (
    <div className="flex justify-end gap-2">
      <Button type="button" variant="outline" onClick={onCancel} disabled={isPending}>
        <X aria-hidden />
        Cancel
      </Button>
      <Button
        type="submit"
        disabled={!isValid || isPending || (requireChange && !isDirty)}
        aria-label={isPending && !pendingLabel ? submitLabel : undefined}
      >
        {isPending ? <Loader2 className="animate-spin" aria-hidden /> : <Icon aria-hidden />}
        {isPending ? pendingLabel : submitLabel}
      </Button>
    </div>
  );
}
